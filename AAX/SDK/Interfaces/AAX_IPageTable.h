#pragma once

// A host page table (control-surface layout); the effect offers no page tables.
class AAX_IPageTable;
