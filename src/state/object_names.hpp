/*
 * Gathers the exact strings that link code to scene objects, resources, shaders and animation
 * states. Each constant must match its counterpart letter for letter, including case, since the
 * compiler cannot notice a mismatch.
 */
#pragma once

// The scene objects, contact names and resources that code asks for by exact name.
namespace tolvaro::ObjectNames {

// Ragdoll pieces.
inline constexpr const char* Player = "Player";
inline constexpr const char* Head = "Head";
inline constexpr const char* Body = "Body";
inline constexpr const char* Arm2 = "Arm2";
inline constexpr const char* Leg1 = "Leg1";
inline constexpr const char* Leg2 = "Leg2";
// Lower case, unlike the other ragdoll names.
inline constexpr const char* Face = "face";

// Play scene.
inline constexpr const char* MainCamera = "Main Camera";
inline constexpr const char* Roof = "Roof";
inline constexpr const char* Floor = "Floor";
inline constexpr const char* Hand = "hand";
inline constexpr const char* BackgroundLayer = "background_layer";
inline constexpr const char* Karnwell = "Karnwell";
inline constexpr const char* TextScore = "textScore";
inline constexpr const char* TextGameCoins = "textGameCoins";
inline constexpr const char* TextGameOverScore = "textGameOverScore";
inline constexpr const char* TextGameOverHighScore = "textGameOverHighScore";
inline constexpr const char* TextHighScoreValue = "textHighScoreValue";
inline constexpr const char* GameOverPanel = "GameOver";
inline constexpr const char* CharacterDaemon = "CharacterDaemon";
// A path and not a single name: its first part repeats the CharacterDaemon constant above, so the
// two have to change together.
inline constexpr const char* CharacterDaemonComment = "CharacterDaemon/Dialog/character_name";
// Only the beginning of a name; the code that uses it has to add the rest.
inline constexpr const char* HeartPrefix = "hearts_";
inline constexpr const char* CoinIcon = "coinGame";
inline constexpr const char* ParticleHit = "ParticleHit";
// Unity appends "(Clone)" to the name of an instantiated object, so a spawned copy no longer
// equals the plain name above.
inline constexpr const char* ParticleHitClone = "ParticleHit(Clone)";
inline constexpr const char* ParticleInjure = "ParticleInjure";
inline constexpr const char* ParticleCoins = "ParticleCoins";
// The run code's list of known targets holds this same text; a rename here alone would make that
// target cost its letters in each code.
inline constexpr const char* ExtraLive = "ExtraLive";
inline constexpr const char* TextCoinsRewards = "textCoinsRewards";
inline constexpr const char* QuestPrefix = "LinearQuest";
inline constexpr const char* Background = "Background";
inline constexpr const char* TxtDistance = "txtDistance";
inline constexpr const char* Asteroid = "Asteroid";
inline constexpr const char* AsteroidWarning = "AsteroidWarning";
inline constexpr const char* Canvas = "Canvas";
inline constexpr const char* Music = "Music";

// Menu scene.
inline constexpr const char* TextTitle = "textTitle";
// The spelling is irregular: "txt" with a small l here, against "text" and a capital in the title
// above.
inline constexpr const char* TxtLoading = "txtloading";

// Placed objects and pickups, compared on contact.
inline constexpr const char* Scenery = "xxx";
// The same text as SoundCoin below, but this one is compared with a contact's name, so the two may
// change independently.
inline constexpr const char* Coin = "coin";
inline constexpr const char* PotionHeart = "potion_heart";

// Resources.
inline constexpr const char* SoundSwing = "swing";
inline constexpr const char* SoundSwing2 = "swing2";
inline constexpr const char* SoundCoin = "coin";
inline constexpr const char* SoundHeart = "heart";
inline constexpr const char* SoundJingle = "slot_machine_ending";
inline constexpr const char* SoundRewardLand = "slot_machine_land";

// Shaders and animation states.
inline constexpr const char* ShaderDiffuse = "Diffuse";
// The slash belongs to the shader's name, as in Unity's built-in shaders, and is no file path.
inline constexpr const char* ShaderCutout = "Unlit/Transparent Cutout";
inline constexpr const char* ShaderUnlitTexture = "Unlit/Texture";
inline constexpr const char* AnimationIntro = "Animation_Intro";

}  // namespace tolvaro::ObjectNames
