#pragma once

#include "AAX_IParameter.h"

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

/*  What one SetChunk of the controls chunk sets: for each parameter of the effect's table,
    in table order, the set request that gives it its restored value, or none.

    Restores send their set requests without the chunk lock, so two may overlap, on two
    host threads or one nested in a set request of the other, and they must end as they
    would one after the other, in the order they began. So a restore that begins while
    another is under way also takes over, from the one that began last, the value of each
    parameter that it leaves alone itself (its chunk has fewer entries, an entry that is
    not a finite number, or none it can read). It then holds the values of all of them run
    in order, and an older restore can hand any parameter it sets on to it.
*/
class AAX_CChunkRestore
{
public:
    using SetValue = std::function<void()>;

    // ownValues: one entry per table index, an empty set request where this restore's
    // chunk leaves the parameter alone. older: the restore under way that began last, or null.
    AAX_CChunkRestore (std::vector<std::pair<const AAX_IParameter*, SetValue>> ownValues, const AAX_CChunkRestore* older);

    size_t NumParameters() const noexcept     { return mValues.size(); }

    // The parameter at a table index, and this restore's set request for it, or null when it sets none.
    const AAX_IParameter* ParameterAt (size_t index) const noexcept;
    const SetValue* SetValueAt (size_t index) const noexcept;

    // The set request for the parameter at a table index, or null when this restore sets
    // none or another parameter was there when it began.
    const SetValue* SetValueOf (size_t index, const AAX_IParameter* parameter) const noexcept;

private:
    std::vector<std::pair<const AAX_IParameter*, SetValue>> mValues;
};
