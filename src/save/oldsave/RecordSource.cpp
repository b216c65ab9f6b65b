#include "save/oldsave/RecordSource.h"

namespace tdm::convert {

RecordSource::~RecordSource() = default;

}  // namespace tdm::convert
