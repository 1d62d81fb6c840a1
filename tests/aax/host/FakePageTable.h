/*
 * A page-table fake for tests that offers the V1 and V2 page-table interfaces. Each operation
 * formats its single argument through joinArguments and passes it to answer. A call such as
 * HostOp3(7) therefore logs "HostOp3(7)" and returns 0. It returns an injected result instead if
 * failOperation named "HostOp3", or throws std::runtime_error if throwOnOperation did.
 */
#pragma once

#include "AAX_IACFPageTable.h"
#include "FakeHostObject.h"

namespace kestrane::aaxtest
{
    // A host page table: logs each operation with its argument.
    class FakePageTable final : public AAX_IACFPageTable_V2, public FakeHostObject
    {
    public:
        FakePageTable() : FakeHostObject ("PageTable")
        {
            // Both versions are answered by this same object; V1, offered first, also answers
            // IACFUnknown queries, and a host versionOff can hide V2 on tables made later.
            offer (IID_IAAXPageTableV1, this);
            offer (IID_IAAXPageTableV2, this);
        }

        KESTRANE_FAKE_HOST_UNKNOWN

        AAX_Result HostOp1 (int32_t a) override     { return answer ("HostOp1", joinArguments (a)); }
        // The name given to answer is the key that failOperation and throwOnOperation look up, so
        // a test must use exactly these names.
        AAX_Result HostOp2 (int32_t a) override     { return answer ("HostOp2", joinArguments (a)); }
        AAX_Result HostOp3 (int32_t a) override     { return answer ("HostOp3", joinArguments (a)); }
        AAX_Result HostOp4 (int32_t a) override     { return answer ("HostOp4", joinArguments (a)); }
        AAX_Result HostOp5 (int32_t a) override     { return answer ("HostOp5", joinArguments (a)); }
        AAX_Result HostOp6 (int32_t a) override     { return answer ("HostOp6", joinArguments (a)); }
        AAX_Result HostOp7 (int32_t a) override     { return answer ("HostOp7", joinArguments (a)); }
        AAX_Result HostOp8 (int32_t a) override     { return answer ("HostOp8", joinArguments (a)); }
        AAX_Result HostOp9 (int32_t a) override     { return answer ("HostOp9", joinArguments (a)); }
        AAX_Result HostV2Op1 (int32_t a) override   { return answer ("HostV2Op1", joinArguments (a)); }
        AAX_Result HostV2Op2 (int32_t a) override   { return answer ("HostV2Op2", joinArguments (a)); }
        AAX_Result HostV2Op3 (int32_t a) override   { return answer ("HostV2Op3", joinArguments (a)); }
        AAX_Result HostV2Op4 (int32_t a) override   { return answer ("HostV2Op4", joinArguments (a)); }
        AAX_Result HostV2Op5 (int32_t a) override   { return answer ("HostV2Op5", joinArguments (a)); }
        AAX_Result HostV2Op6 (int32_t a) override   { return answer ("HostV2Op6", joinArguments (a)); }
        AAX_Result HostV2Op7 (int32_t a) override   { return answer ("HostV2Op7", joinArguments (a)); }
        AAX_Result HostV2Op8 (int32_t a) override   { return answer ("HostV2Op8", joinArguments (a)); }
    };
}
