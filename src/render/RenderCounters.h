// The labels of the renderer's instrumentation counters (foundation/Counter.h).
#pragma once

namespace tdm::render {

// Inline constexpr arrays are single objects shared by all translation units and are initialised
// before any dynamic initialisation. That lets Renderer.cpp build its namespace-scope counters
// from these labels without depending on the order in which source files are initialised.
inline constexpr char kCounterImageBuildPalette16[] = "ui.image-build-palette16";
inline constexpr char kCounterImageBuildHalfSizeChain[] = "ui.image-build-half-size-chain";
inline constexpr char kCounterMapCache[] = "ui.map-cache";
inline constexpr char kCounterSpriteAnim[] = "ui.sprite-anim";
inline constexpr char kCounterSpriteBank[] = "ui.sprite-bank";
inline constexpr char kCounterPaletteModifiers[] = "ui.palette-modifiers";
inline constexpr char kCounterColor16Mix[] = "ui.color16-mix";

inline constexpr char kCounterDayNightPresent[] = "ui.day-night-present";
// Bumped on entry to Renderer::DrawLine, so lines that are clipped away or find no buffer to draw
// into are counted too.
inline constexpr char kCounterLineDraw[] = "ui.line-draw";

// The labels in this group carry no "ui." prefix, so a search by that prefix passes them over.
// Construct bumps this one after the buffers are allocated and the haze images requested, just
// before it places the window.
inline constexpr char kCounterRendererConstruct[] = "RendererConstruct";
// Bumped once the buffers are released and the renderer is unregistered, but before the destruct
// hook runs, so the hook already sees the new count.
inline constexpr char kCounterRendererDestruct[] = "RendererDestruct";
inline constexpr char kCounterRendererDrawImage[] = "RendererDrawImage";
inline constexpr char kCounterRendererDrawImageOpaque[] = "RendererDrawImageOpaque";
inline constexpr char kCounterRendererDrawImageKeyed[] = "RendererDrawImageKeyed";
inline constexpr char kCounterRendererDrawImageMasked[] = "RendererDrawImageMasked";
inline constexpr char kCounterRendererDrawImageSurface[] = "RendererDrawImageSurface";
inline constexpr char kCounterRendererDrawLoadingBar[] = "RendererDrawLoadingBar";
inline constexpr char kCounterRendererPresentWorld[] = "RendererPresentWorld";
inline constexpr char kCounterRendererPresent[] = "RendererPresent";
// Counts calls, not changes: setting the same size again bumps it as well.
inline constexpr char kCounterRendererChangeResolution[] = "RendererChangeResolution";
// Counts only the queries that fall through to the legacy mode flags. A width found in the
// resolution table is answered before the bump.
inline constexpr char kCounterRendererIsModeSupported[] = "RendererIsModeSupported";

// The blit layer's operations.
inline constexpr char kCounterBlitCallsActorSelect[] = "ui.blit-calls-actor-select";
inline constexpr char kCounterBlitCallsDepthLitSelect[] = "ui.blit-calls-depth-lit-select";
inline constexpr char kCounterBlitCallsTranslucentSelect[] = "ui.blit-calls-translucent-select";
inline constexpr char kCounterBlitCallsType2[] = "ui.blit-calls-type2";
inline constexpr char kCounterBlitCallsRleToBytes8[] = "ui.blit-calls-rle-to-bytes8";
// The capitals in this label differ from the lower-case style of its neighbours, so a lookup by
// text has to spell it exactly so.
inline constexpr char kCounterBlitCallsRleToBytes8ZoomOut[] = "ui.blit-calls-rle-to-bytes8ZoomOut";
inline constexpr char kCounterBlitCallsRleCopy32[] = "ui.blit-calls-rle-copy32";
inline constexpr char kCounterBlitCallsMaxBytes8[] = "ui.blit-calls-max-bytes8";
inline constexpr char kCounterBlitCallsGetMaskHalf[] = "ui.blit-calls-get-mask-half";
inline constexpr char kCounterBlitCallsGetMaskQuarter[] = "ui.blit-calls-get-mask-quarter";

// The blit self-test drivers' slots, their per-case counters and the golden check.
inline constexpr char kCounterBlitUi32[] = "ui.blit-ui32";
inline constexpr char kCounterBlitDepth32[] = "ui.blit-depth32";
inline constexpr char kCounterBlitDepthLit32[] = "ui.blit-depth-lit32";
inline constexpr char kCounterBlitDepthRamp32[] = "ui.blit-depth-ramp32";
inline constexpr char kCounterBlitShadow32[] = "ui.blit-shadow32";
inline constexpr char kCounterBlitWaterFull[] = "ui.blit-water-full";
inline constexpr char kCounterBlitSelectorVerified[] = "ui.blit-selector-verified";
inline constexpr char kCounterBlitActorSelect[] = "ui.blit-actor-select";
inline constexpr char kCounterBlitDepthVerified[] = "ui.blit-depth-verified";
inline constexpr char kCounterBlitLitVerified[] = "ui.blit-lit-verified";
inline constexpr char kCounterBlitRampVerified[] = "ui.blit-ramp-verified";
inline constexpr char kCounterBlitShadowVerified[] = "ui.blit-shadow-verified";
inline constexpr char kCounterBlitWaterVerified[] = "ui.blit-water-verified";
inline constexpr char kCounterBlitWaterAliasVerified[] = "ui.blit-water-alias-verified";
inline constexpr char kCounterBlitExtraVerified[] = "ui.blit-extra-verified";
inline constexpr char kCounterBlitDriverGolden[] = "ui.blit-driver-golden";

}  // namespace tdm::render
