#pragma once

/**
    A processor whose state restore can tell its caller whether it took the state. Kestrane's
    VST3 client finds it with dynamic_cast, so that the host's bypass saved with a state is
    applied only when the processor took its part of that state.
*/
class OVStateRestorer
{
public:
    virtual ~OVStateRestorer() = default;

    /** Restores the state as setStateInformation does. False when the state was refused,
        in which case nothing changed. */
    virtual bool restoreState (const void* data, int sizeInBytes) = 0;
};
