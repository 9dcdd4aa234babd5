// The connectivity check, as the concerns above the core ask it (economy/TimeController answers it, on the
// controller object; found with GetComponent at Awake, null when the object lacks it).
#pragma once

namespace purrfall {

class ConnectionLink {
public:
    // The last check's word: the device reached the network.
    virtual bool NetworkOnline() const = 0;
    // How many checks have finished: a caller that wants a fresh answer waits for it to grow.
    virtual int FinishedConnectionChecks() const = 0;
    // Starts a check now (none when one is running).
    virtual void ConnectionManuallyCheck() = 0;

protected:
    ~ConnectionLink() = default;
};

}  // namespace purrfall
