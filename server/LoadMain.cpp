// vosk-arena-load: many clients fighting at once against one arena service; reports finished
// fights per second and the latency of claims and finishes.
//
//   vosk-arena-load [--clients N] [--seconds S] [--records R] URL
//
// The service should run with the fight gate off (VOSK_ARENA_FIGHTS_PER_DAY=0,
// VOSK_ARENA_COOL_TIME=0), or every client stops after its first fights.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/ArenaServiceClient.h"

using engine::arena::ArenaServiceClient;
using Clock = std::chrono::steady_clock;

namespace {

// Sorts v in place and picks the value at index p times the size, rounded down. Five samples at p
// 0.50 give 2.5, so index 2, the middle one. The min keeps a p of 1 inside the vector, and an
// empty vector gives 0.
double Percentile(std::vector<double>& v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())));
    return v[i];
}

engine::arena::Record Starter() {
    engine::arena::Record r;
    r.level = 1;
    r.nickName = "load";
    engine::arena::Cell c{"0_0", 101, 0, 20, 200, 5};
    r.characterDatas[c.key] = c;
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    int clients = 64, seconds = 20, records = 1024;
    std::string url;
    for (int i = 1; i < argc; ++i) {
        // Steps i past the value, so the value is not then taken for the URL. An option that ends
        // the line keeps its default, and text that atoi cannot read becomes 0, which the range
        // check below refuses.
        auto number = [&](int& out) {
            if (i + 1 < argc) out = std::atoi(argv[++i]);
        };
        if (!std::strcmp(argv[i], "--clients"))
            number(clients);
        else if (!std::strcmp(argv[i], "--seconds"))
            number(seconds);
        else if (!std::strcmp(argv[i], "--records"))
            number(records);
        else
            url = argv[i];
    }
    // Client t plays as record t, so there must be at least as many records as clients. With a
    // single record a client could draw only itself and would never claim.
    if (url.empty() || clients < 1 || seconds < 1 || records < clients || records < 2) {
        std::fprintf(stderr,
                     "usage: vosk-arena-load [--clients N] [--seconds S] [--records R] URL\n");
        return 2;
    }
    // A random part in the ids keeps this run's records apart from those of earlier runs: with run
    // 123, record 7 is "load123-7".
    const std::string run = std::to_string(std::random_device{}());
    std::vector<std::string> ids(records);
    std::vector<std::string> tokens(records);
    {
        // Sign every record in and enter it, a few threads at a time.
        std::atomic<int> next{0}, failed{0};
        std::vector<std::thread> setup;
        for (int t = 0; t < 8; ++t)
            setup.emplace_back([&] {
                ArenaServiceClient c(url);
                // The atomic counter hands each index to one thread, so the slots of ids and
                // tokens are written without a lock.
                for (int i; (i = next++) < records;) {
                    ids[i] = "load" + run + "-" + std::to_string(i);
                    // Enter is tried only after a sign-in that worked. The token is kept before
                    // this client object goes on to the next id.
                    if (!c.SignIn(ids[i], "load-secret-" + ids[i]).ok() || !c.Enter(Starter()).ok())
                        ++failed;
                    else
                        tokens[i] = c.token();
                }
            });
        for (auto& t : setup) t.join();
        // One failure ends the run, because a slot without a token would leave a client unable to
        // play.
        if (failed) {
            std::fprintf(stderr, "vosk-arena-load: %d record(s) could not enter at %s\n",
                         failed.load(), url.c_str());
            return 1;
        }
    }
    std::atomic<bool> stop{false};
    std::atomic<long> fights{0}, busy{0}, errors{0};
    // Each client thread appends to its own vector, so timing takes no lock. They are merged only
    // after the threads are joined.
    std::vector<std::vector<double>> claimMs(clients), finishMs(clients);
    std::vector<std::thread> threads;
    const auto start = Clock::now();
    for (int t = 0; t < clients; ++t)
        threads.emplace_back([&, t] {
            ArenaServiceClient c(url);
            c.SetToken(tokens[t]);
            // A fixed seed for each client makes its draws repeatable and different from the
            // others': client 0 starts from 17, client 1 from 7936.
            std::mt19937 rng(static_cast<unsigned>(t) * 7919u + 17u);
            std::uniform_int_distribution<int> pick(0, records - 1);
            claimMs[t].reserve(1 << 16);
            finishMs[t].reserve(1 << 16);
            // The flag is read between fights, so a client that has claimed still finishes that
            // fight before it leaves.
            while (!stop) {
                int o = pick(rng);
                if (o == t) continue;
                auto t0 = Clock::now();
                auto claim = c.Claim(ids[o]);
                auto t1 = Clock::now();
                // A 409 counts as busy, not as an error: it leaves no latency sample and does not
                // change the exit code.
                if (claim.status == 409) {
                    ++busy;
                    continue;
                }
                if (!claim.ok()) {
                    ++errors;
                    continue;
                }
                claimMs[t].push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
                auto fin = c.Finish(claim.value->fightId, (rng() & 1) != 0);
                auto t2 = Clock::now();
                // A finish that fails has already left its claim sample, so the two latency lists
                // can differ in length.
                if (!fin.ok()) {
                    ++errors;
                    continue;
                }
                finishMs[t].push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
                ++fights;
            }
        });
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    stop = true;
    for (auto& t : threads) t.join();
    // Taken after the joins, so the rate covers the time the last fights needed too: 5000 fights
    // in 20.0 s print as 250, even when 19 s were asked for.
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    std::vector<double> claims, finishes;
    for (auto& v : claimMs) claims.insert(claims.end(), v.begin(), v.end());
    for (auto& v : finishMs) finishes.insert(finishes.end(), v.begin(), v.end());
    std::printf("clients %d, records %d, %.1f s\n", clients, records, elapsed);
    std::printf("fights/s %.0f (%ld fights; %ld claims refused as busy; %ld errors)\n",
                static_cast<double>(fights) / elapsed, fights.load(), busy.load(), errors.load());
    std::printf("claim  p50 %.2f ms  p99 %.2f ms\n", Percentile(claims, 0.50),
                Percentile(claims, 0.99));
    std::printf("finish p50 %.2f ms  p99 %.2f ms\n", Percentile(finishes, 0.50),
                Percentile(finishes, 0.99));
    // Busy refusals alone still exit with 0. Bad arguments exit with 2, and failed setup or any
    // failed call with 1.
    return errors ? 1 : 0;
}
