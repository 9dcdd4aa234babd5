// The scores that come with their replays: submitted, waiting for their check, claimed by a verifier and
// ranked or refused.
#include <algorithm>
#include <cctype>

#include "ServiceCalls.h"
#include "ServiceRules.h"
#include "ServiceStore.h"

namespace gameservices {

namespace {
// Accepts 1 to 32 letters, digits, dots, underscores, plus and minus signs: "1.4.2-rc1" passes,
// "1.4 beta" fails at the space. SubmitScore and ClaimReplay share it, so verifiers ask for
// versions under the same rule that submitted replays had to meet.
bool ValidGameVersion(const std::string& version) {
    if (version.empty() || version.size() > 32) return false;
    // isalnum is undefined for negative values, so each char is cast to unsigned first.
    for (char c : version)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_' && c != '+' && c != '-')
            return false;
    return true;
}
}  // namespace

// Runs its checks in a fixed order, the caller first, and the first to fail gives the answer; no
// replay is stored until all have passed. After that trustScores decides: the score is ranked at
// once, or it stays pending until FinishReplay settles it.
Result<Submission> GameServices::SubmitScore(const std::string& token, const std::string& playerId,
                                             const ScoreSubmission& submission) {
    // The macro may return from here, and it uses the parameters by the names token and playerId,
    // so renaming either breaks it.
    PURRFALL_OWNER_OR_FAIL(Submission)
    const BoardConfig* board = FindBoard(submission.board);
    if (!board) return Fail<Submission>(Status::NotFound, "board", "no such board");
    // Both bounds are inclusive: on a board of 0 to 1000, 0 and 1000 pass while -1 and 1001 are
    // refused.
    if (submission.score < board->minScore || submission.score > board->maxScore)
        return Fail<Submission>(Status::BadRequest, "score", "outside the board's bounds");
    if (submission.endCause < 1 || submission.endCause > 3)
        return Fail<Submission>(Status::BadRequest, "end_cause", "1, 2 or 3");
    if (!ValidGameVersion(submission.gameVersion))
        return Fail<Submission>(Status::BadRequest, "game_version", "1..32 of A-Z a-z 0-9 . _ + -");
    if (submission.replay.empty())
        return Fail<Submission>(Status::BadRequest, "replay", "a score comes with its replay");
    if (submission.replay.size() > MAX_REPLAY_BYTES)
        return Fail<Submission>(Status::TooLarge, "replay", "over 1 MiB");
    return Guarded<Submission>([&]() -> Result<Submission> {
        // No verifier takes part on this path: the score goes to the board first, then its replay
        // is stored with the state ranked instead of pending.
        if (config.trustScores) {
            store->ReportScore(BoardLayout(*board), playerId, submission.score, Now());
            const std::int64_t id = store->InsertReplay(playerId, submission, Now(), "ranked");
            return Ok(Submission{id, submission.board, submission.score, "ranked", ""});
        }
        const std::int64_t id = store->InsertReplay(playerId, submission, Now(), "pending");
        // An id of 0 means the store took no row because the player has too many pending.
        if (id == 0)
            return Fail<Submission>(Status::RateLimited, "replay", "too many games waiting for their check");
        return Ok(Submission{id, submission.board, submission.score, "pending", ""});
    });
}

Result<Submission> GameServices::GetSubmission(const std::string& token, const std::string& playerId,
                                               std::int64_t id) {
    PURRFALL_OWNER_OR_FAIL(Submission)
    return Guarded<Submission>([&]() -> Result<Submission> {
        // The store answers the submission paired with its owner's id, which the next test
        // compares.
        auto found = store->FindSubmission(id);
        // Another player's submission is as good as none: ids say nothing about others' games.
        if (!found || found->second != playerId)
            return Fail<Submission>(Status::NotFound, "id", "no such submission");
        return Ok(found->first);
    });
}

Result<std::vector<Submission>> GameServices::PendingSubmissions(const std::string& token,
                                                                 const std::string& playerId,
                                                                 const std::string& boardId) {
    using List = std::vector<Submission>;
    PURRFALL_OWNER_OR_FAIL(List)
    if (!FindBoard(boardId)) return Fail<List>(Status::NotFound, "board", "no such board");
    // An empty list is a success and means nothing is waiting; an unknown board has already been
    // answered with NotFound.
    return Guarded<List>([&] { return Ok(store->PendingSubmissions(playerId, boardId)); });
}

// Needs a signed-in caller but not the entry's owner, so players can fetch each other's ranked
// replays. As playerId is not matched against the token here, it gets a format check of its own.
Result<std::string> GameServices::RankedReplay(const std::string& token, const std::string& boardId,
                                               const std::string& playerId) {
    PURRFALL_SIGNED_IN_OR_FAIL(std::string)
    if (!ValidPlayerId(playerId))
        return Fail<std::string>(Status::BadRequest, "player_id", "not a player id");
    if (!FindBoard(boardId)) return Fail<std::string>(Status::NotFound, "board", "no such board");
    return Guarded<std::string>([&]() -> Result<std::string> {
        std::optional<std::string> replay = store->RankedReplay(boardId, playerId);
        if (!replay) return Fail<std::string>(Status::NotFound, "player_id", "no replay behind this entry");
        return Ok(std::move(*replay));
    });
}

Result<std::optional<PendingReplay>> GameServices::ClaimReplay(const std::string& gameVersion,
                                                               const std::string& worker,
                                                               std::int64_t leaseMs) {
    using Claim = std::optional<PendingReplay>;
    if (!ValidGameVersion(gameVersion))
        return Fail<Claim>(Status::BadRequest, "game_version", "not a version");
    return Guarded<Claim>([&] {
        // An empty optional still goes out as Ok, which ReplayVerifier::Drain takes as no work
        // left. The lease is at least 1 ms: 0 or -5 becomes 1.
        return Ok(store->ClaimReplay(gameVersion, worker, Now(), std::max<std::int64_t>(leaseMs, 1)));
    });
}

// Settles a claimed replay: ranked when the verdict reproduced it and its board still exists,
// otherwise refused with a reason.
Result<Submission> GameServices::FinishReplay(std::int64_t id, const std::string& worker,
                                              const ReplayVerdict& verdict) {
    return Guarded<Submission>([&]() -> Result<Submission> {
        auto found = store->FindSubmission(id);
        // A replay already ranked or refused ends here, so a second verdict for it gets NotFound.
        if (!found || found->first.state != "pending")
            return Fail<Submission>(Status::NotFound, "id", "no pending replay of that id");
        // Looked up again because the board may have gone since the submission. This local hides
        // the config that SubmitScore reads.
        const BoardConfig* config = FindBoard(found->first.board);
        const bool rank = verdict.reproduced && config;
        std::string message = rank                 ? ""
                              : verdict.reproduced ? "its board is no longer kept"
                                                   : verdict.message;
        // Only valid text goes to the database, and not much of it.
        if (message.size() > 512) message.resize(512);
        if (!StorableText(message)) message = "refused (the verifier's words were not text)";
        if (message.empty() && !rank) message = "refused";
        // rank implies a non-null config, so the dereference holds.
        auto settled = rank ? store->RankReplay(BoardLayout(*config), id, worker, Now())
                            : store->FinishReplay(id, worker, "refused", message, Now());
        // The pending test was a separate store call, so the claim can lapse in between; an empty
        // answer reports that.
        if (!settled) return Fail<Submission>(Status::NotFound, "id", "the claim ran out");
        return Ok(*settled);
    });
}

// The answer true says that the call ran, not that the worker still held a claim.
Result<bool> GameServices::ReleaseReplay(std::int64_t id, const std::string& worker) {
    return Guarded<bool>([&] {
        store->ReleaseReplay(id, worker);
        return Ok(true);
    });
}

Result<std::vector<ReplayBacklog>> GameServices::Backlog() {
    return Guarded<std::vector<ReplayBacklog>>([&] { return Ok(store->Backlog()); });
}

}  // namespace gameservices
