// The labels of the renderer's instrumentation counters (foundation/Counter.h).
#pragma once

namespace tdm::render {

inline constexpr char kCounterImageBuildPalette16[] = "ui.image-build-palette16";
inline constexpr char kCounterImageBuildHalfSizeChain[] = "ui.image-build-half-size-chain";
inline constexpr char kCounterMapCache[] = "ui.map-cache";
inline constexpr char kCounterSpriteAnim[] = "ui.sprite-anim";
inline constexpr char kCounterSpriteBank[] = "ui.sprite-bank";
inline constexpr char kCounterPaletteModifiers[] = "ui.palette-modifiers";
inline constexpr char kCounterColor16Mix[] = "ui.color16-mix";

inline constexpr char kCounterDayNightPresent[] = "ui.day-night-present";
inline constexpr char kCounterLineDraw[] = "ui.line-draw";

inline constexpr char kCounterRendererConstruct[] = "RendererConstruct";
inline constexpr char kCounterRendererDestruct[] = "RendererDestruct";
inline constexpr char kCounterRendererDrawImage[] = "RendererDrawImage";
inline constexpr char kCounterRendererDrawImageOpaque[] = "RendererDrawImageOpaque";
inline constexpr char kCounterRendererDrawImageKeyed[] = "RendererDrawImageKeyed";
inline constexpr char kCounterRendererDrawImageMasked[] = "RendererDrawImageMasked";
inline constexpr char kCounterRendererDrawImageSurface[] = "RendererDrawImageSurface";
inline constexpr char kCounterRendererDrawLoadingBar[] = "RendererDrawLoadingBar";
inline constexpr char kCounterRendererPresentWorld[] = "RendererPresentWorld";
inline constexpr char kCounterRendererPresent[] = "RendererPresent";
inline constexpr char kCounterRendererChangeResolution[] = "RendererChangeResolution";
inline constexpr char kCounterRendererIsModeSupported[] = "RendererIsModeSupported";

}  // namespace tdm::render
