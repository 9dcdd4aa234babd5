/*
 * Joins the keys of the changes in their order, repeats included, with commas.
 */
#include "storage/SaveBatch.h"

namespace purrfall {

std::string SaveBatch::Keys() const {
    std::string keys;
    for (const Change& change : changes) {
        if (!keys.empty()) keys += ", ";
        keys += change.key;
    }
    return keys;
}

}  // namespace purrfall
