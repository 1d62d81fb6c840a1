/*
 * Wraps the host's page-table interface in its V1 and V2 versions, each taken by a direct query on
 * the host object at construction. The forwarding methods are stamped out by a macro: each takes
 * one int32_t, passes it to the matching host operation and returns that operation's result. A V1
 * method and a V2 method each depend only on their own member.
 */
#include "AAX_VPageTable.h"

#include "AAX_Errors.h"

AAX_VPageTable::AAX_VPageTable (IACFUnknown* hostUnknown)
{
    // A null host leaves the object built but empty; the two queries are independent, so a host
    // may provide either version alone.
    if (hostUnknown == nullptr)
        return;

    hostUnknown->QueryInterface (IID_IAAXPageTableV1, mIPageTable.receive());
    hostUnknown->QueryInterface (IID_IAAXPageTableV2, mIPageTableV2.receive());
}

AAX_VPageTable::~AAX_VPageTable()
{
    // References are given back newest version first, the reverse of the order in which they were
    // taken.
    mIPageTableV2.reset();
    mIPageTable.reset();
}

// Every operation answers AAX_ERROR_UNIMPLEMENTED when its interface version is absent.
#define KESTRANE_PAGE_TABLE_FORWARD(operation, member, hostOperation) \
    AAX_Result AAX_VPageTable::operation (int32_t a) { return member ? member->hostOperation (a) : AAX_ERROR_UNIMPLEMENTED; }

KESTRANE_PAGE_TABLE_FORWARD (ForwardV1First,   mIPageTable, HostOp1)
KESTRANE_PAGE_TABLE_FORWARD (ForwardV1Second,  mIPageTable, HostOp2)
KESTRANE_PAGE_TABLE_FORWARD (ForwardV1Third,   mIPageTable, HostOp3)
KESTRANE_PAGE_TABLE_FORWARD (ForwardV1Fourth,  mIPageTable, HostOp4)
KESTRANE_PAGE_TABLE_FORWARD (ForwardV1Fifth,   mIPageTable, HostOp5)
KESTRANE_PAGE_TABLE_FORWARD (ForwardV1Sixth,   mIPageTable, HostOp6)
KESTRANE_PAGE_TABLE_FORWARD (ForwardV1Seventh, mIPageTable, HostOp7)
KESTRANE_PAGE_TABLE_FORWARD (ForwardV1Eighth,  mIPageTable, HostOp8)
KESTRANE_PAGE_TABLE_FORWARD (ForwardV1Ninth,   mIPageTable, HostOp9)
KESTRANE_PAGE_TABLE_FORWARD (ForwardV2First,   mIPageTableV2, HostV2Op1)
KESTRANE_PAGE_TABLE_FORWARD (ForwardV2Second,  mIPageTableV2, HostV2Op2)
KESTRANE_PAGE_TABLE_FORWARD (ForwardV2Third,   mIPageTableV2, HostV2Op3)
KESTRANE_PAGE_TABLE_FORWARD (ForwardV2Fourth,  mIPageTableV2, HostV2Op4)
KESTRANE_PAGE_TABLE_FORWARD (ForwardV2Fifth,   mIPageTableV2, HostV2Op5)
KESTRANE_PAGE_TABLE_FORWARD (ForwardV2Sixth,   mIPageTableV2, HostV2Op6)
KESTRANE_PAGE_TABLE_FORWARD (ForwardV2Seventh, mIPageTableV2, HostV2Op7)
KESTRANE_PAGE_TABLE_FORWARD (ForwardV2Eighth,  mIPageTableV2, HostV2Op8)

#undef KESTRANE_PAGE_TABLE_FORWARD
