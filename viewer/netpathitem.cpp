#include "viewer/netpathitem.h"

NetPathItem::~NetPathItem() = default;
