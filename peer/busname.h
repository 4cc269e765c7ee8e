#pragma once

#include <QString>

// The most member nets one bus name expands into; a longer range is sent as the bus name itself.
constexpr qint64 maxBusMembers = 4096;

// Appends the member nets of a bus name to out, each followed by one blank: "D[0-3]" gives
// "D[0] D[1] D[2] D[3] ", "A[1-2],CLK" gives "A[1] A[2] CLK ". A name without a bracketed range, or with a
// descending range, adds nothing; a range of more than maxBusMembers members adds the name unexpanded.
void expandBusName(QString &out, const QString &bus);
