// The rate-limit headers of a server answer: the first byte picks the status (429 or 200), the
// rest up to a line break is X-Sentry-Rate-Limits (absent when the input has no line break), the
// rest after it Retry-After. Oracle: the hold-back lies within a day; the rate-limit header alone
// decides when present (Retry-After changes nothing then); one more quota of 7 s for errors makes
// it at least 7 s and changes nothing else; without the header, a Retry-After of plain digits
// holds back that many seconds (at most a day), and nothing holds back 60 s after a 429 only.

#include "RateLimits.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

using TavroSentry::EventHoldBack;
using TavroSentry::ServerAnswer;

void Check(bool condition) {
    if (!condition)
        std::abort();
}

long long Ms(const ServerAnswer& answer) {
    return EventHoldBack(answer).count();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    ServerAnswer answer;
    answer.status = (data[0] & 1) != 0 ? 429 : 200;
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const auto lineBreak = rest.find('\n');
    const std::string retryAfter = lineBreak == std::string::npos ? rest : rest.substr(lineBreak + 1);
    if (lineBreak != std::string::npos)
        answer.rateLimits = rest.substr(0, lineBreak);
    answer.retryAfter = retryAfter;

    const long long held = Ms(answer);
    Check(held >= 0 && held <= 86400LL * 1000);
    if (answer.rateLimits) {
        ServerAnswer without = answer;
        without.retryAfter.reset();
        Check(Ms(without) == held);
        ServerAnswer more = answer;
        *more.rateLimits += ",7:error:organization";
        Check(Ms(more) == std::max(held, 7000LL));
        return 0;
    }
    const bool digits = !retryAfter.empty() && retryAfter.size() <= 9 &&
                        std::all_of(retryAfter.begin(), retryAfter.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (digits)
        Check(held == std::min(std::stoll(retryAfter), 86400LL) * 1000);
    ServerAnswer bare;
    bare.status = answer.status;
    Check(Ms(bare) == (answer.status == 429 ? 60000 : 0));
    return 0;
}
