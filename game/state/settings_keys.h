#pragma once
// The names under which the game keeps its settings and progress in the
// settings store. Every reader and writer uses these; the stored names never
// change, since a player's saved progress lives under them.
#include <string>

namespace quorest::game::keys {

// Volumes, 0..1 (floats).
inline constexpr char kMusicVolume[] = "AmLuongNhac";
inline constexpr char kEffectsVolume[] = "AmLuongHieuUng";
inline constexpr char kVoiceVolume[] = "AmLuongGiong";
// Input-button layout, 1..4.
inline constexpr char kButtonLayout[] = "CaiDatDangPhim";
// The one high score, in shown points.
inline constexpr char kHighScore[] = "DiemCao";
// Difficulty, 1..6.
inline constexpr char kDifficulty[] = "DoKho";
// The level to play (1..3), or after a song the played level plus one (2..4).
inline constexpr char kLevel[] = "Level2";
// The last song's result: accuracy in percent, score counter, misses, stars 0..4.
inline constexpr char kAccuracy[] = "SoCXac";
inline constexpr char kScore[] = "SoDiem";
inline constexpr char kMisses[] = "SoMiss";
inline constexpr char kStars[] = "SoSaoLV";
// 1 when the last song was played at more than one difficulty (switched in
// the pause panel while its notes were in play), else 0 (int). Such a song
// records the easiest of them and counts for no high score.
inline constexpr char kDifficultyChanged[] = "DoiDoKho";
// Audio offset in milliseconds, -400..400 (int): how late this device's sound
// reaches the player; notes come as much later against the music.
inline constexpr char kAudioOffset[] = "AudioOffsetMs";
// Visual offset in milliseconds, -300..300 (int): how late this device's
// picture reaches the player; notes are drawn as much later on their way,
// and judged where they were.
inline constexpr char kVisualOffset[] = "VisualOffsetMs";
// Strict presses, 0 or 1 (int): a press hits only as a finger lands or a key
// goes down, every hit shows how early or late it was, and a press that meets
// no note is a miss.
inline constexpr char kStrictPresses[] = "StrictPresses";
// The last song's timing with strict presses (ints): how many hits it
// measured, their mean error (ms, negative: early) and its spread (the
// standard deviation, ms). 0 hits: nothing to show or to offer.
inline constexpr char kTimingHits[] = "TimingHits";
inline constexpr char kTimingMeanMs[] = "TimingMeanMs";
inline constexpr char kTimingSpreadMs[] = "TimingSpreadMs";
// The menu's hand hint is done when this holds 2.
inline constexpr char kHandHintDone[] = "y";

// Per-level results of the last song played in that level (floats, stars int).
inline std::string enemyScoreKey(int level) { return "DiemEnemyLv" + std::to_string(level); }
inline std::string playerScoreKey(int level) { return "DiemPlayerLv" + std::to_string(level); }
inline std::string levelStarsKey(int level) { return "SoSaoLv" + std::to_string(level); }

}  // namespace quorest::game::keys
