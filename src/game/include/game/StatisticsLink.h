// What the tally of a finished game asks of the statistics (persistence), found on the controller object
// at Awake; null when the object has none, and the game is not counted.
#pragma once

namespace purrfall {

class StatisticsLink {
public:
    // The finished game counted into its mode's statistics, the record checked (play.newRecordCheck) and
    // everything saved and reported.
    virtual void UpdateStatistics() = 0;

protected:
    ~StatisticsLink() = default;
};

}  // namespace purrfall
