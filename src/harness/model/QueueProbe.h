// The guest queue probe: three guests join the first queued building's empty
// queue, the head is served, and the two left must be sent their move-up
// three seconds later; the one gone inside ignores it, the other walks to
// the point it names. One PASS or FAILED line (with the scheduled and the
// sample lines before it). Main thread only.
#pragma once

namespace tdm::test::model {

// "guest-queue-probe". Changes the three guests and the queue for good; the
// world's game time is as before.
void RunGuestQueueProbe();

}  // namespace tdm::test::model
