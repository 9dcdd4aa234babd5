// Whether the network answers, as the clock's connectivity check last found it (economy/TimeController),
// found on the controller object; null when the object has none, and the network then counts as there.
#pragma once

namespace purrfall {

class ConnectivityLink {
public:
    // The last check's answer ("time.networkTimeCheck"); true until a check has failed.
    virtual bool NetworkAnswered() const = 0;
    // The finished checks so far: a caller that wants a fresh answer waits for the count to grow.
    virtual int ChecksFinished() const = 0;
    // A check now, unless one is under way (which then answers for this one too).
    virtual void CheckConnectionNow() = 0;

protected:
    ~ConnectivityLink() = default;
};

}  // namespace purrfall
