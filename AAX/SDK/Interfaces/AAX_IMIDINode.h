#pragma once

// MIDI nodes: the effect offers none, so the type is only named.
class AAX_IMIDINode;
