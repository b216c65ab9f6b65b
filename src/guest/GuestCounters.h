// The instrumentation counter labels of the guests.
#pragma once

namespace tdm::guest::counters {

// Record and construction.
inline constexpr const char* kConstruct = "objects.guest-construct";
// Being inline, these constants are one variable each across all source files. Comparing a label
// with a text from elsewhere still needs a string comparison, since equal literals may have
// different addresses.
inline constexpr const char* kDestroy = "objects.guest-destroy";
// The one label here without the "objects.guest-" start, so a filter on that prefix misses it.
inline constexpr const char* kLifecycleAttachedFixture = "GuestLifecycleAttachedFixture";

// Needs, desires and moods.
inline constexpr const char* kUpdateDesires = "objects.guest-update-desires";
inline constexpr const char* kUpdateOpinions = "objects.guest-update-opinions";
inline constexpr const char* kApplyWeatherModifiers = "objects.guest-apply-weather-modifiers";
inline constexpr const char* kAlterDesires = "objects.guest-alter-desires";
inline constexpr const char* kMissedDesire = "objects.guest-missed-desire";
inline constexpr const char* kSetupStartValues = "objects.guest-setup-start-values";
inline constexpr const char* kAddFoodIll = "objects.guest-add-food-ill";
// The illness and tone readers count their calls, which is why GuestAnswers.cpp takes a const
// object through Readable before calling them.
inline constexpr const char* kGetFoodIllness = "objects.guest-get-food-illness";
inline constexpr const char* kGetSunburnSeverity = "objects.guest-get-sunburn-severity";
inline constexpr const char* kGetPaletteTone = "objects.guest-get-palette-tone";
inline constexpr const char* kHasState = "objects.guest-has-state";
inline constexpr const char* kIsApproachable = "objects.guest-is-approachable";

// Update, states and messages.
inline constexpr const char* kOnEnterState = "objects.guest-on-enter-state";
inline constexpr const char* kOnExitState = "objects.guest-on-exit-state";
inline constexpr const char* kReceiveMessage = "objects.guest-receive-message";
inline constexpr const char* kSendMessage = "objects.guest-send-message";
// Starts with the whole text of kSendMessage, so labels must be compared to their end; a prefix
// match would mix the two.
inline constexpr const char* kSendMessageDelayed = "objects.guest-send-message-delayed";
inline constexpr const char* kUpdate = "objects.guest-update";
inline constexpr const char* kPlayAnimation = "objects.guest-play-animation";

// Thoughts, ticker messages and sounds.
inline constexpr const char* kPlayRandomSound = "objects.guest-play-random-sound";
// Extends kPlayRandomSound with a second dot. Splitting this label at its last dot gives
// "contract", not a guest label as with its neighbours.
inline constexpr const char* kPlayRandomSoundContract = "objects.guest-play-random-sound.contract";
inline constexpr const char* kGenerateBlockedMessage = "objects.guest-generate-blocked-message";
inline constexpr const char* kDemolishedAsleep = "objects.guest-demolished-asleep";
inline constexpr const char* kAddDrowningThought = "objects.guest-add-drowning-thought";
// The text is spelled "accomadation", as is the constant; a search in logs or counter lists has to
// use that spelling.
inline constexpr const char* kNoPathToAccomadation = "objects.guest-no-path-to-accomadation";
inline constexpr const char* kAddBuildingFullThought = "objects.guest-add-building-full-thought";
inline constexpr const char* kAddThoughtIDidnt = "objects.guest-add-thought-i-didnt";
// Shares its text with kAddThoughtIDidnt up to "i-did" and parts only after it, so a shortened
// label can stand for either.
inline constexpr const char* kAddThoughtIDidIt = "objects.guest-add-thought-i-did-it";
inline constexpr const char* kAddCommodBeachClosed = "objects.guest-add-commod-beach-closed";
inline constexpr const char* kAddIllPurchaseThought = "objects.guest-add-ill-purchase-thought";

// Purchase and spot opinions, bed time and leaving.
inline constexpr const char* kAlterPriceOpinion = "objects.guest-alter-price-opinion";
// The price, queue and safety labels differ only in the middle word, so each opinion keeps a count
// of its own.
inline constexpr const char* kAlterQueueOpinion = "objects.guest-alter-queue-opinion";
inline constexpr const char* kAlterSafetyOpinion = "objects.guest-alter-safety-opinion";
inline constexpr const char* kDoSpotOpinion = "objects.guest-do-spot-opinion";
inline constexpr const char* kUpdatePurchaseOpinion = "objects.guest-update-purchase-opinion";
// Separate from kUpdatePurchaseOpinion: the price score and the purchase opinion have a label
// each, though both texts begin with "objects.guest-update-p".
inline constexpr const char* kUpdatePriceScore = "objects.guest-update-price-score";
inline constexpr const char* kCheckBedTime = "objects.guest-check-bed-time";
inline constexpr const char* kCheckLeaveResort = "objects.guest-check-leave-resort";

// The desire choice.
inline constexpr const char* kSearchDesire = "objects.guest-search-desire";

// The script interface.
inline constexpr const char* kGetValue = "objects.guest-get-value";
inline constexpr const char* kSetValue = "objects.guest-set-value";
// Longer than kSetValue by "-external"; a lookup by prefix would find both.
inline constexpr const char* kSetValueExternal = "objects.guest-set-value-external";
inline constexpr const char* kCallFunction = "objects.guest-call-function";
// This label and the inline one both extend kCallFunction, so three separate counts exist for
// function calls and a prefix search on the first returns all three.
inline constexpr const char* kCallFunctionDelegated = "objects.guest-call-function-delegated";
inline constexpr const char* kCallFunctionInline = "objects.guest-call-function-inline";

// Drawing, palettes and selection.
inline constexpr const char* kDraw = "objects.guest-draw";
// Begins with kDraw's text, as do the marker and bar labels below. InstallGuestDrawingDrivers
// reports success only when all its counters exist, so a changed drawing label needs the matching
// counter changed too.
inline constexpr const char* kDrawOverlay = "objects.guest-draw-overlay";
inline constexpr const char* kDrawSelectionMarker = "objects.guest-draw-selection-marker";
inline constexpr const char* kDrawStatBar = "objects.guest-draw-stat-bar";
// Both labels for randomising are spelled "pallete", while kGetPaletteTone has "palette"; no
// single one of these words finds all three.
inline constexpr const char* kRandomisePallete = "objects.guest-randomise-pallete";
inline constexpr const char* kRandomiseAttachedPallete = "objects.guest-randomise-attached-pallete";
inline constexpr const char* kOnSelect = "objects.guest-on-select";
inline constexpr const char* kReduceSelectionToHover = "objects.guest-reduce-selection-to-hover";
// Distinct from kReduceSelectionToHover above, so dropping to hover and clearing are told apart in
// the counts.
inline constexpr const char* kClearSelection = "objects.guest-clear-selection";
inline constexpr const char* kTrySelectAtScreenPoint = "objects.guest-try-select-at-screen-point";
// --- dialog texts ---
inline constexpr const char* kGetVariableText = "objects.guest-get-variable-text";
// --- end of dialog texts ---

}  // namespace tdm::guest::counters
