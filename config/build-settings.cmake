# The build's settings: one place for the values that the packer, the game and the tests share.
# Override any of them at configure time (cmake -DSHARDLANDS_PASSWORD_HASH=...); the save file
# and the shipped tables can only be read with the values they were made with, so a released
# build must keep them from one version to the next.

# Key material of the text encryption (tables, localisation table, save file, cloud copy).
set(SHARDLANDS_PASSWORD_HASH "Sh4rdPwd" CACHE STRING "password of the key derivation (8 ASCII characters)")
set(SHARDLANDS_SALT_KEY "LandSalt" CACHE STRING "salt of the key derivation (8 ASCII characters)")
set(SHARDLANDS_VI_KEY "ShardlandsIV@16b" CACHE STRING "initialisation vector of the cipher (16 ASCII characters)")

# The studio's web site: the privacy policy is its page "/Privacy".
set(SHARDLANDS_WEBSITE_URL "https://velomar.github.io/shardlands" CACHE STRING "address of the studio's web site, without a trailing /")
# Where the web build is served: a puzzle's link is this address followed by "#" and the puzzle
# (see README, "Play in a browser"). A placeholder on the studio's site until the game is hosted.
set(SHARDLANDS_PLAY_URL "${SHARDLANDS_WEBSITE_URL}/play/" CACHE STRING "web address of the web build, where a puzzle's link leads")
# Store pages of apps, opened in the browser: the prefix is followed by the app's package id.
set(SHARDLANDS_STORE_PAGE_PREFIX "https://play.google.com/store/apps/details?id=" CACHE STRING "web address of a store page, before the package id")
# The maker's list of other apps (more games). "Local" ships the list in the game's content;
# "NetworkLive" fetches it from the file-sharing service: its download prefix followed by a file id.
set(SHARDLANDS_CROSSAPP_BUILD_TYPE "Local" CACHE STRING "where the more-games list comes from: Local, NetworkTest or NetworkLive")
set(SHARDLANDS_CROSSAPP_URL_PREFIX "https://drive.google.com/uc?export=download&id=" CACHE STRING "download prefix of the file-sharing service")
set(SHARDLANDS_CROSSAPP_INFO_FILE_ID "1sHaRdLaNdS-MoReGaMeS-LiSt-000001" CACHE STRING "file id of the app list (33 letters, digits and hyphens)")

# The Linux package and its AppStream entry (cmake/Install.cmake). The web site is the package's
# and the AppStream entry's homepage.
set(SHARDLANDS_PACKAGE_MAINTAINER "Velomar Shardlands team <shardlands@velomar.github.io>" CACHE STRING
  "Maintainer field of the Debian package, with an address (dist/linux/changelog names the same)")
# Where the site publishes the pictures of docs/screenshots/ (AppStream wants web addresses);
# empty leaves the screenshots out of the AppStream entry.
set(SHARDLANDS_SCREENSHOT_BASE_URL "${SHARDLANDS_WEBSITE_URL}/screenshots" CACHE STRING "web folder holding stage.png and lobby.png")
