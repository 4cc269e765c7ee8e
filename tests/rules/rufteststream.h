#pragma once

#include "rules/rufcbparse.h"

#include <QByteArray>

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
