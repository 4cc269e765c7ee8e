#pragma once

#include <QByteArray>

#include <cstdio>
#include <memory>

// An anonymous temporary C stream holding the given bytes, positioned at the start; closed when released.
struct LafCloser
{
    void operator()(FILE *file) const { std::fclose(file); }
};
using LafFile = std::unique_ptr<FILE, LafCloser>;

inline LafFile lafStream(const QByteArray &content)
{
    LafFile file(std::tmpfile());
    if (file) {
        if (!content.isEmpty())
            std::fwrite(content.constData(), 1, size_t(content.size()), file.get());
        std::rewind(file.get());
    }
    return file;
}
