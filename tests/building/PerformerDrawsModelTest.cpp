// The performers' random draws against a python3 transcription
// (tests/fixtures/performer_draws.py): the palettes every look takes, with
// the number of game random numbers it draws, for many seeds and two palette
// counts; and the audience times of a wet T-shirt contestant's reaction.
#include <bit>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "building/EnsembleShow.h"
#include "building/Performer.h"
#include "building/fakes/PerformerStage.h"
#include "foundation/GameRandom.h"
#include "support/TestSupport.h"

namespace tdm::building {
namespace {

using fakes::PerformerStage;
using fakes::TimedMessage;

// Gives the eight hex digits of the float's bit pattern, so 1.0f becomes "3f800000". The
// comparison with the script's delays is then exact and cannot be blurred by decimal rounding.
std::string Bits(float value) {
    char text[16];
    std::snprintf(text, sizeof text, "%08x", std::bit_cast<std::uint32_t>(value));
    return text;
}

// Gives each class's SetVariant the same signature, so one table can hold them as plain function
// pointers. The static_cast is unchecked: T must be the class that the row's class_id creates.
template <typename T>
void TakeLook(object::Base& object, std::int32_t variant) {
    static_cast<T&>(object).SetVariant(variant);
}

struct Look {
    std::uint8_t class_id;
    const char* name;
    std::int32_t variant;
    void (*take)(object::Base&, std::int32_t);
};

TEST(PerformerDrawsModelTest, LooksAndReactionsFollowTheTranscription) {
    const Look looks[] = {
        {kAerobicClass, "Aerobic", 0, &TakeLook<Aerobic>},           {kAerobicClass, "Aerobic", 1, &TakeLook<Aerobic>},
        {kCabaretClass, "Cabaret", 0, &TakeLook<Cabaret>},           {kCabaretClass, "Cabaret", 1, &TakeLook<Cabaret>},
        {kCabaretClass, "Cabaret", 2, &TakeLook<Cabaret>},           {kCabaretClass, "Cabaret", 3, &TakeLook<Cabaret>},
        {kCabaretClass, "Cabaret", 4, &TakeLook<Cabaret>},           {kCatwalkClass, "Catwalk", 1, &TakeLook<Catwalk>},
        {kSingerClass, "Singer", 0, &TakeLook<Singer>},              {kWeightLifterClass, "WeightLifter", 2, &TakeLook<WeightLifter>},
        {kWetTShirtClass, "WetTShirt", 0, &TakeLook<WetTShirt>},     {kWetTShirtClass, "WetTShirt", 3, &TakeLook<WetTShirt>},
    };
    PerformerStage stage;
    std::ostringstream cases;
    std::vector<std::string> answers;
    for (const std::int32_t count : {64, 30}) {
        stage.sprites.palette_count = count;
        for (const Look& look : looks) {
            for (std::uint32_t seed = 1; seed <= 150; ++seed) {
                object::Base& performer = stage.world.MakeObject(look.class_id, look.name);
                // Creation comes first, then the clearing and the seeding. Palettes recorded or
                // numbers drawn while the object was made therefore stay out of the answer, and
                // the sequence starts at the look's first draw.
                stage.sprites.palettes.clear();
                foundation::GameSrand(seed);
                const std::uint64_t before = foundation::GameRandCalls();
                look.take(performer, look.variant);
                const std::uint64_t draws = foundation::GameRandCalls() - before;
                std::string answer = "palettes";
                for (const std::int32_t palette : stage.sprites.palettes[performer.sprite]) {
                    answer += " " + std::to_string(palette);
                }
                answers.push_back(answer + " draws " + std::to_string(draws));
                // The class id is a byte, which a stream would print as a character, so it is
                // widened to int first. An aerobic look gives "palette 20 0 1 64": class, variant,
                // seed, palette count. One line goes in for each answer, in the same order.
                cases << "palette " << int{look.class_id} << " " << look.variant << " " << seed << " " << count << "\n";
                // The stage is shared by all 3600 cases (2 counts, 12 looks, 150 seeds), so each
                // performer goes before the next is made.
                stage.world.objects.manager->DestroyObject(performer.id);
            }
        }
    }
    // A contestant at the second phase of its turn, before an audience of three.
    for (const std::int32_t audience : {9001, 9002, 9003}) {
        stage.stage->events->AddAudience(audience);
    }
    for (std::uint32_t seed = 1; seed <= 400; ++seed) {
        WetTShirt& contestant = stage.Spawn<WetTShirt>(kWetTShirtClass, "WetTShirt", 0);
        contestant.action_state = 2;
        // Taking the trace here drops the messages of the spawn, and seeding after it keeps the
        // spawn's draws out of the reaction.
        PerformerStage::Take();
        foundation::GameSrand(seed);
        object::Message step;
        step.sender = step.receiver = contestant.id;
        step.type = performer_codes::kNextStep;
        contestant.ReceiveMessage(step);
        std::string answer;
        std::vector<std::string> delays;
        for (const TimedMessage& m : PerformerStage::Take()) {
            if (m.message.type == performer_codes::kNextStep) {
                answer = "step " + Bits(m.delay);
            } else if (m.message.type == performer_codes::kSpotOpinion) {
                EXPECT_EQ(m.message.data, 5);
                EXPECT_EQ(m.message.extra, 62);
                delays.push_back(Bits(m.delay));
            }
        }
        // The last animation played belongs to the step just delivered; the final character of its
        // name tells which reaction was chosen.
        const std::string react = stage.sprites.plays.back().animation;
        answer = "react " + react.substr(react.size() - 1) + " " + answer;
        answer += " spot";
        // The word "none" keeps an empty list of delays visible in the answer. Otherwise the line
        // ends with the delays in the order they were posted.
        if (delays.empty()) {
            answer += " none";
        }
        for (const std::string& delay : delays) {
            answer += " " + delay;
        }
        answers.push_back(answer);
        cases << "spot " << seed << " 3\n";
        stage.world.objects.manager->DestroyObject(contestant.id);
    }
    test::ExpectProgramAnswers({TDM_PYTHON, TDM_PERFORMER_DRAWS_SCRIPT}, cases.str(), answers, "case");
}

}  // namespace
}  // namespace tdm::building
