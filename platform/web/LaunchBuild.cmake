# cmake -DFILE=<BuildHelpersSetting.json> -P LaunchBuild.cmake: sets its buildType to Launch (3).
file(READ ${FILE} text)
string(REGEX REPLACE "\"buildType\"[ \t]*:[ \t]*[0-9]+" "\"buildType\": 3" text "${text}")
file(WRITE ${FILE} "${text}")
