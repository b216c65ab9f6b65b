// The first word of a contract's line after "autotest: ".
#pragma once

namespace tdm::test {

inline const char* ContractVerdict(bool pass) { return pass ? "PASS" : "FAILED"; }

}  // namespace tdm::test
