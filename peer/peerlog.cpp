/*
 * Defines the qbPeerLog category declared in the header, under the name "qb.peer".
 */
#include "peer/peerlog.h"

Q_LOGGING_CATEGORY(qbPeerLog, "qb.peer")
