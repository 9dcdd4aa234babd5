// What a rewarded advert is shown for, by the codes the scene's advert buttons pass to "ShowAd" and the
// driver's "adverts.adRewardType" shows: 100 the shop's coin advert (40 coins, five a day), 200 the results
// panel's (the game's coins once more), 300 the play-again.
#pragma once

namespace purrfall {

enum class AdvertPurpose : int { None = 0, ShopCoins = 100, GameOverCoins = 200, PlayAgain = 300 };

constexpr int AdvertCode(AdvertPurpose purpose) {
    return int(purpose);
}

}  // namespace purrfall
