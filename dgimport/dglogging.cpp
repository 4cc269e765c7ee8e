#include "dgimport/dglogging.h"

Q_LOGGING_CATEGORY(lcDgImport, "qb.dgimport", QtInfoMsg)
