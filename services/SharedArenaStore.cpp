// Sections: wire records - replies - set-up and sign-in - reads - own-record writes - fights -
// fight gate - listeners.
#include "services/SharedArenaStore.h"

#include <chrono>
#include <random>

#include "platform/core/Log.h"
#include "platform/net/ArenaServiceClient.h"

namespace vosk {

using engine::arena::ArenaServiceClient;

namespace {

// FirstByRank cuts a larger limit down to this: 50 asks for 20, while 5 stays 5.
constexpr int kTopLimit = 20;
/// A claim or finish whose reply was lost is sent again this many times, with the same request.
constexpr int kRepeats = 2;
/// Status of a store that cannot serve at all (no identity): not an HTTP status.
constexpr int kUnusable = -1;
/// After the service could not be reached, reads fail at once for this long: an opponent
/// search of many reads does not wait out a time-out for each.
constexpr auto kUnreachableHold = std::chrono::seconds(3);

// ---- wire records -----------------------------------------------------------------------------

engine::arena::Cell ToWire(const Character::ArenaData& c) {
    // Filled by position, so this list has to follow the field order of the wire Cell; two swapped
    // numbers could still compile.
    return {c.key, c.id, c.level, c.statData.atk, c.statData.hp, c.statData.cri};
}

Character::ArenaData FromWire(const engine::arena::Cell& c) {
    Character::ArenaData out(c.key);
    out.id = c.id;
    out.level = c.level;
    out.statData = {c.atk, c.hp, c.cri};
    return out;
}

engine::arena::Record ToWire(const PlayerArenaData& r) {
    engine::arena::Record out;
    out.id = r.id;
    out.rank = r.rank;
    out.fightingTime = r.fightingTime;
    out.level = r.level;
    out.nickName = r.nickName;
    for (const auto& [key, cell] : r.characterDatas) out.characterDatas[key] = ToWire(cell);
    return out;
}

PlayerArenaData FromWire(const engine::arena::Record& r) {
    PlayerArenaData out;
    out.id = r.id;
    out.rank = r.rank;
    out.fightingTime = r.fightingTime;
    out.level = r.level;
    // The wire nickname may be absent, but PlayerArenaData gets a plain string, so none becomes an
    // empty one.
    out.nickName = r.nickName.value_or("");
    for (const auto& [key, cell] : r.characterDatas) out.characterDatas[key] = FromWire(cell);
    return out;
}

std::vector<PlayerArenaData> FromWire(const std::vector<engine::arena::Record>& list) {
    std::vector<PlayerArenaData> out;
    out.reserve(list.size());
    for (const auto& r : list) out.push_back(FromWire(r));
    return out;
}

// ---- replies ----------------------------------------------------------------------------------

CloudStatus StatusOf(int http) {
    switch (http) {
        case 200:
            return CloudStatus::Ok;
        case 404:
            return CloudStatus::NotFound;
        // Not signed in, not one's own, a live lock, the gate, a refused value.
        case 401:
        case 403:
        case 409:
        case 422:
        case 429:
            return CloudStatus::Refused;
        // Also where 0, for no answer at all, and kUnusable land, next to server errors such as
        // 500.
        default:
            return CloudStatus::Failed;
    }
}

std::string Why(int http, const std::string& error) {
    if (http == kUnusable) return error;
    // The address is not named: it may carry a user and password.
    if (http == 0) return "connection_failed: the arena service is not reachable (" + error + ")";
    return "the arena service answered " + std::to_string(http) + ": " + error;
}

template <class T>
CloudStatus StatusOf(const engine::arena::Reply<T>& r) {
    // A 200 whose body did not parse is the service failing, not an answer.
    if (r.status == 200 && !r.value) return CloudStatus::Failed;
    return StatusOf(r.status);
}

template <class T>
CloudWriteReply WriteReply(const engine::arena::Reply<T>& r) {
    CloudStatus s = StatusOf(r);
    return {s, s == CloudStatus::Ok ? std::string() : Why(r.status, r.error)};
}

// The status has to come from the template StatusOf and not the int one: it gives Ok only with a
// parsed value, which the dereference at the end relies on. ListReply depends on the same rule.
template <class T>
CloudRecordReply RecordReply(const engine::arena::Reply<T>& r) {
    CloudStatus s = StatusOf(r);
    if (s != CloudStatus::Ok) return {s, std::nullopt, Why(r.status, r.error)};
    return {s, FromWire(*r.value), {}};
}

template <class T>
CloudListReply ListReply(const engine::arena::Reply<T>& r) {
    CloudStatus s = StatusOf(r);
    if (s != CloudStatus::Ok) return {s, {}, Why(r.status, r.error)};
    return {s, FromWire(*r.value), {}};
}

int64_t LocalStandardTime() {
    using namespace std::chrono;
    // Seconds since the epoch shifted by nine hours, whatever the machine's time zone: at the
    // epoch itself this gives 32400.
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count() + 9 * 3600;
}

// Two 64-bit numbers in zero-padded hex make 32 characters, and the 33rd place is for the closing
// null. The generator is shared by all callers, so it has a lock of its own; ClaimFight calls this
// before it takes mutex_.
std::string NewRequestId() {
    static std::mutex m;
    static std::mt19937_64 rng{std::random_device{}()};
    std::lock_guard lock(m);
    char text[33];
    std::snprintf(text, sizeof text, "%016llx%016llx", static_cast<unsigned long long>(rng()),
                  static_cast<unsigned long long>(rng()));
    return text;
}

// True on a thread while it is inside Deliver. Unlisten reads it to see whether a listener called
// it; being per thread, it stays false for other threads, which do have to wait.
thread_local bool tDelivering = false;

}  // namespace

// ---- set-up and sign-in -----------------------------------------------------------------------

SharedArenaStore::SharedArenaStore(std::string url, ArenaIdentity identity, std::string displayName,
                                   long timeoutSeconds)
    : url_(std::move(url)),
      identity_(std::move(identity)),
      displayName_(std::move(displayName)),
      client_(std::make_unique<ArenaServiceClient>(url_, timeoutSeconds)) {}

// client_ stays null, which is how the methods recognise a store that cannot serve. Call then
// answers kUnusable with this reason, and StatusOf turns that into Failed.
SharedArenaStore::SharedArenaStore(Unusable_, std::string why) : unusable_(std::move(why)) {}

std::shared_ptr<SharedArenaStore> SharedArenaStore::Unusable(std::string why) {
    return std::shared_ptr<SharedArenaStore>(new SharedArenaStore(Unusable_{}, std::move(why)));
}

SharedArenaStore::~SharedArenaStore() {
    // The stream's thread calls into this object: it ends before any member does. Not under
    // the calls' lock, which a listener in flight may be waiting for.
    std::lock_guard lock(streamMutex_);
    if (client_) client_->StopListening();
}

// Needs mutex_ held, as do EnsureSignedInLocked and Call. signedIn_ drops first, so a failed
// attempt does not leave the old state standing.
bool SharedArenaStore::SignInLocked(std::string& error, int& status) {
    signedIn_ = false;
    auto r = client_->SignIn(identity_.playerId, identity_.secret);
    status = r.status;
    if (!r.ok()) {
        error = r.error;
        return false;
    }
    signedIn_ = true;
    // A failed gate request leaves the earlier offset and does not undo the sign-in. If the
    // service says 1010 while the local clock says 1000, the offset is 10, and Now gives 1015 at
    // local 1005.
    if (auto gate = client_->Gate(); gate.ok())
        clockOffset_ = gate.value->now - LocalStandardTime();
    return true;
}

// Signs in on first use, so a read or write need not be preceded by SignIn. After SignOut it
// answers 401 itself without a request, so that a later call does not quietly sign the player in
// again.
bool SharedArenaStore::EnsureSignedInLocked(std::string& error, int& status) {
    if (signedIn_) return true;
    if (signedOut_) {
        status = 401;
        error = "signed out";
        return false;
    }
    return SignInLocked(error, status);
}

// Runs one request with the sign-in around it. A 401 from the service gets one new sign-in and one
// more try: if that sign-in fails, its status and error replace the reply, and a second 401 goes
// back to the caller instead of looping. The 401 of a signed-out store returns earlier and never
// reaches that retry.
template <class F>
auto SharedArenaStore::Call(F call) {
    using R = decltype(call(*client_));
    R r;
    if (!client_) {
        r.status = kUnusable;
        r.error = unusable_;
        return r;
    }
    if (!EnsureSignedInLocked(r.error, r.status)) {
        NoteReach(r.status);
        return r;
    }
    r = call(*client_);
    // A token the service no longer knows (expired, or its store was reset): sign in again.
    if (r.status == 401 && SignInLocked(r.error, r.status)) r = call(*client_);
    NoteReach(r.status);
    return r;
}

// Only 0 starts the hold; an HTTP status, even a refusal, shows that the service was reached and
// ends it. A default time_point stands for no hold.
void SharedArenaStore::NoteReach(int status) {
    unreachableSince_ =
        status == 0 ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point{};
}

// Failing at once does not restart the hold, as NoteReach is not called on that path: after a
// failure at second 0, reads at 1 and 2 are turned away here and one at 3 goes out. Writes use
// Call directly, so they are tried even during the hold, and an answer to one frees the reads.
template <class F>
auto SharedArenaStore::ReadCall(F call) {
    using R = decltype(call(*client_));
    if (unreachableSince_ != std::chrono::steady_clock::time_point{} &&
        std::chrono::steady_clock::now() - unreachableSince_ < kUnreachableHold) {
        R r;
        r.error = "it was not a moment ago; not asked again yet";
        return r;
    }
    return Call(call);
}

std::optional<CloudUser> SharedArenaStore::SignIn(const std::string&) {
    std::lock_guard lock(mutex_);
    if (!client_) {
        engine::Debug::LogWarning("arena sign-in: " + unusable_);
        return std::nullopt;
    }
    // Lifted before the attempt, so even if this sign-in fails, later calls may try again on their
    // own.
    signedOut_ = false;
    std::string error;
    int status = 0;
    if (!SignInLocked(error, status)) {
        engine::Debug::LogWarning("arena sign-in: " + Why(status, error));
        return std::nullopt;
    }
    return CloudUser{identity_.playerId, displayName_};
}

// identity_ is kept, so SignIn can bring the same player back; signedOut_ holds off the automatic
// sign-in until then.
void SharedArenaStore::SignOut() {
    std::lock_guard lock(mutex_);
    signedIn_ = false;
    signedOut_ = true;
    if (client_) client_->SetToken({});
}

// Takes no lock, since clockOffset_ is read atomically: a caller does not wait behind a request
// that holds mutex_.
int64_t SharedArenaStore::Now() {
    return LocalStandardTime() + clockOffset_.load();
}

// ---- reads ------------------------------------------------------------------------------------

CloudRecordReply SharedArenaStore::Read(const std::string& id) {
    std::lock_guard lock(mutex_);
    return RecordReply(ReadCall([&](ArenaServiceClient& c) { return c.Get(id); }));
}

CloudListReply SharedArenaStore::FirstByRank(int limit) {
    if (limit <= 0) return {CloudStatus::Ok, {}, {}};
    std::lock_guard lock(mutex_);
    return ListReply(ReadCall(
        [&](ArenaServiceClient& c) { return c.Top(limit < kTopLimit ? limit : kTopLimit); }));
}

// The service answers with a list, of which the first record counts. An empty list becomes
// NotFound here, whereas AtRank passes an empty list on as Ok.
CloudRecordReply SharedArenaStore::LastByRank() {
    std::lock_guard lock(mutex_);
    CloudListReply list = ListReply(ReadCall([](ArenaServiceClient& c) { return c.Last(); }));
    if (list.status != CloudStatus::Ok) return {list.status, std::nullopt, list.error};
    if (list.records.empty()) return {CloudStatus::NotFound, std::nullopt, {}};
    return {CloudStatus::Ok, std::move(list.records.front()), {}};
}

CloudListReply SharedArenaStore::AtRank(int64_t rank) {
    std::lock_guard lock(mutex_);
    return ListReply(ReadCall([&](ArenaServiceClient& c) { return c.AtRank(rank); }));
}

// ---- own-record writes ------------------------------------------------------------------------

namespace {
CloudWriteReply NotOwn(const std::string& id) {
    return {CloudStatus::Refused, "the record " + id + " is not the signed-in player's"};
}
}  // namespace

CloudWriteReply SharedArenaStore::WriteProfile(const std::string& id, int level,
                                               const std::string& nickName) {
    // The wire call carries no player id, so without this test a write meant for another record
    // would go out as a change to the signed-in player's own. WriteCell and RemoveCell check for
    // the same reason.
    if (id != identity_.playerId) return NotOwn(id);
    std::lock_guard lock(mutex_);
    return WriteReply(
        Call([&](ArenaServiceClient& c) { return c.UpdateProfile(level, nickName); }));
}

CloudWriteReply SharedArenaStore::WriteCell(const std::string& id,
                                            const Character::ArenaData& cell) {
    if (id != identity_.playerId) return NotOwn(id);
    std::lock_guard lock(mutex_);
    return WriteReply(Call([&](ArenaServiceClient& c) { return c.PutCell(ToWire(cell)); }));
}

CloudWriteReply SharedArenaStore::RemoveCell(const std::string& id, const std::string& key) {
    if (id != identity_.playerId) return NotOwn(id);
    std::lock_guard lock(mutex_);
    return WriteReply(Call([&](ArenaServiceClient& c) { return c.RemoveCell(key); }));
}

CloudWriteReply SharedArenaStore::WriteBot(const PlayerArenaData& bot) {
    return {CloudStatus::Refused,
            "bot record " + bot.id + ": the shared service takes bots from its admin command only"};
}

// ---- fights -----------------------------------------------------------------------------------

CloudRecordReply SharedArenaStore::Enter(const PlayerArenaData& record) {
    if (record.id != identity_.playerId) {
        CloudWriteReply no = NotOwn(record.id);
        return {no.status, std::nullopt, no.error};
    }
    std::lock_guard lock(mutex_);
    // Only level, name and deployment travel: the service gives the rank.
    return RecordReply(Call([&](ArenaServiceClient& c) { return c.Enter(ToWire(record)); }));
}

CloudClaimReply SharedArenaStore::ClaimFight(const std::string& playerId,
                                             const std::string& enemyId, int) {
    CloudClaimReply out;
    if (playerId != identity_.playerId) {
        out.status = CloudStatus::Refused;
        out.error = NotOwn(playerId).error;
        return out;
    }
    // The service's own lock time applies. One request id for every try: a repeat answers with
    // the fight the lost reply carried.
    const std::string request = NewRequestId();
    std::lock_guard lock(mutex_);
    auto claim = [&](ArenaServiceClient& c) { return c.Claim(enemyId, request); };
    auto r = Call(claim);
    // At most three tries in all, and only while no answer came: a refusal such as 409 is final.
    // mutex_ is held throughout, so other calls wait until the last try has ended.
    for (int i = 0; i < kRepeats && r.status == 0; ++i) r = Call(claim);
    out.status = StatusOf(r);
    if (out.status != CloudStatus::Ok) {
        out.error = Why(r.status, r.error);
        return out;
    }
    out.fightId = r.value->fightId;
    out.stamp = r.value->player.fightingTime;
    out.player = FromWire(r.value->player);
    out.enemy = FromWire(r.value->opponent);
    return out;
}

CloudFinishReply SharedArenaStore::FinishFight(int64_t fightId, const std::string& playerId,
                                               const std::string&, bool playerWin, int) {
    CloudFinishReply out;
    if (playerId != identity_.playerId) {
        out.status = CloudStatus::Refused;
        out.error = NotOwn(playerId).error;
        return out;
    }
    std::lock_guard lock(mutex_);
    auto finish = [&](ArenaServiceClient& c) { return c.Finish(fightId, playerWin); };
    auto r = Call(finish);
    // Remembers whether this call sent the finish more than once. Try 1 lost and try 2 answered as
    // repeated means our own first try got through, and its outcome is used; repeated on try 1
    // means an earlier call had finished the fight.
    bool repeated = false;
    for (int i = 0; i < kRepeats && r.status == 0; ++i) {
        r = Call(finish);
        repeated = true;
    }
    out.status = StatusOf(r);
    if (out.status != CloudStatus::Ok) {
        out.error = Why(r.status, r.error);
        return out;
    }
    // A repeat of our own lost finish answers with its outcome; a finish found done before this
    // call is a second finish of the fight, which counts once.
    if (r.value->repeated && !repeated) {
        return {CloudStatus::Refused, false, 0, 0,
                "fight " + std::to_string(fightId) + " was finished before"};
    }
    if (r.value->late) {
        return {
            CloudStatus::Refused, false, 0, 0,
            "fight " + std::to_string(fightId) + " ended after its lock ran out: no rank moved"};
    }
    // Ok alone does not mean that ranks changed; exchanged carries that separately.
    out.exchanged = r.value->applied;
    out.playerRank = r.value->playerRank;
    out.enemyRank = r.value->opponentRank;
    return out;
}

// ---- fight gate -------------------------------------------------------------------------------

CloudWriteReply SharedArenaStore::RechargeFightCount() {
    // There is no player id to compare here: the request concerns whoever is signed in.
    std::lock_guard lock(mutex_);
    return WriteReply(Call([](ArenaServiceClient& c) { return c.RechargeGate(); }));
}

CloudWriteReply SharedArenaStore::ClearFightCoolTime() {
    std::lock_guard lock(mutex_);
    return WriteReply(Call([](ArenaServiceClient& c) { return c.ClearCoolTime(); }));
}

// ---- listeners --------------------------------------------------------------------------------

int64_t SharedArenaStore::Listen(const std::string& id, Listener listener) {
    // 0 is the answer for a listener that was not taken; only the player's own record can be
    // followed.
    if (!client_ || id.empty() || id != identity_.playerId || !listener) return 0;
    int64_t token;
    {
        std::lock_guard lock(listenMutex_);
        token = nextToken_++;
        // Registered before the stream starts, because the first record may arrive on another
        // thread at once and would otherwise find no listener.
        listeners_[token] = listener;
    }
    bool started = false;
    {
        // The order is mutex_, then streamMutex_, then listenMutex_; new code has to keep it to
        // avoid a deadlock. streamMutex_ covers streaming_ and the starting and stopping of the
        // stream.
        std::lock_guard lock(mutex_);
        std::lock_guard stream(streamMutex_);
        if (!streaming_) {
            std::string error;
            int status = 0;
            if (!EnsureSignedInLocked(error, status)) {
                engine::Debug::LogWarning("arena change stream: " + Why(status, error));
                std::lock_guard l(listenMutex_);
                listeners_.erase(token);
                return 0;
            }
            // The stream sends the whole record at once, then after every change.
            client_->Listen([this](const engine::arena::Record& r) { Deliver(FromWire(r)); });
            // started tells this call that its own stream will send the first record, so the read
            // below is needed only when the stream was already running.
            streaming_ = started = true;
        }
    }
    if (!started) {
        // The running stream sent its first record before this listener came.
        CloudRecordReply now = Read(id);
        if (now.record) listener(*now.record);
    }
    return token;
}

// Listeners are called from a copy of the list with listenMutex_ released, so one of them can call
// Unlisten without blocking on it. deliverMutex_ stays held for the whole round, which is what
// lets Unlisten wait for its end. A listener removed by another one during the round still gets
// this record.
void SharedArenaStore::Deliver(const PlayerArenaData& record) {
    std::lock_guard delivering(deliverMutex_);
    tDelivering = true;
    std::vector<Listener> calls;
    {
        std::lock_guard lock(listenMutex_);
        for (const auto& [token, listener] : listeners_) calls.push_back(listener);
    }
    for (const Listener& call : calls) call(record);
    tDelivering = false;
}

// Called from outside a listener, this returns only once a Deliver round that copied the removed
// listener has ended. An unknown token removes nothing.
void SharedArenaStore::Unlisten(int64_t token) {
    bool none;
    {
        std::lock_guard lock(listenMutex_);
        listeners_.erase(token);
        none = listeners_.empty();
    }
    // From a listener itself nothing may be waited for: the call in flight is this one.
    if (tDelivering) return;
    // A call that took the listener before it was removed ends before Unlisten returns.
    { std::lock_guard wait(deliverMutex_); }
    if (!none) return;
    // Stops the stream under streamMutex_ alone, as the destructor does. With streaming_ false
    // again, the next Listen starts a new one.
    std::lock_guard stream(streamMutex_);
    if (streaming_ && client_) client_->StopListening();
    streaming_ = false;
}

}  // namespace vosk
