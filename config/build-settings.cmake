# The build's settings: one place for the values that the packer, the game and the tests share.
# Override any of them at configure time (cmake -DSHARDLANDS_PASSWORD_HASH=...); the save file
# and the shipped tables can only be read with the values they were made with, so a released
# build must keep them from one version to the next.

# Key material of the text encryption (tables, localisation table, save file, cloud copy).
set(SHARDLANDS_PASSWORD_HASH "Sh4rdPwd" CACHE STRING "password of the key derivation (8 ASCII characters)")
set(SHARDLANDS_SALT_KEY "LandSalt" CACHE STRING "salt of the key derivation (8 ASCII characters)")
set(SHARDLANDS_VI_KEY "ShardlandsIV@16b" CACHE STRING "initialisation vector of the cipher (16 ASCII characters)")
