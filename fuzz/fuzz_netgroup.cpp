// The net-group file "netGroup.rsc" and the two clearance tables: the input holds the net-group file, the
// external and the internal table, separated by lines "--8<--". Any input is read without a crash; the
// tables read write elements that read back into tables writing the same text.

#include "fuzz/fuzzcommon.h"
#include "model/clearancematrix.h"
#include "model/netgroupcolors.h"

#include <memory>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::quietMessages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QList<QByteArray> parts =
        fuzz::splitParts(QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)), 3);
    const QString groupPath = fuzz::scratchPath(QStringLiteral("netGroup.rsc"));
    const QString externalPath = fuzz::scratchPath(QStringLiteral("external.csv"));
    const QString internalPath = fuzz::scratchPath(QStringLiteral("internal.csv"));
    fuzz::writeBytes(groupPath, parts.at(0));
    fuzz::writeBytes(externalPath, parts.at(1));
    fuzz::writeBytes(internalPath, parts.at(2));

    const std::unique_ptr<NetGroupColors> groups(readNetGroupFile(groupPath));
    fuzz::checkXmlRoundTripExact(*groups, "netgrouptable");

    ClearanceMatrix matrix(externalPath);
    ClearanceMatrix::readCsv(internalPath, matrix.internal);
    fuzz::checkXmlRoundTripExact(matrix, "clearancematrix");
    return 0;
}
