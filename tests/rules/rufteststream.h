#pragma once

#include "rules/rufcbparse.h"

#include <QByteArray>
#include <QStringList>
#include <QtGlobal>

#include <cstdio>

// A tokeniser over an in-memory rule text, for the tests.
class RufTestStream
{
public:
    explicit RufTestStream(const QByteArray &text) : data(text)
    {
        // fmemopen refuses a zero size; an empty text reads as an empty file all the same.
        file =
            data.isEmpty() ? std::fopen("/dev/null", "r") : fmemopen(data.data(), size_t(data.size()), "r");
        parser = new rufCbParse(file);
    }
    ~RufTestStream()
    {
        delete parser;
        std::fclose(file);
    }
    RufTestStream(const RufTestStream &) = delete;
    RufTestStream &operator=(const RufTestStream &) = delete;

    QByteArray data;
    FILE *file = nullptr;
    rufCbParse *parser = nullptr;
};

// Debug lines collected by collectDebugMessage (install it with qInstallMessageHandler in a test's init()).
inline QStringList debugMessages;

inline void collectDebugMessage(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtDebugMsg)
        debugMessages << message;
}
