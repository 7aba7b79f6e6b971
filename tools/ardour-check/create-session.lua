-- Run by ardour-check.sh with ardour7-lua: a session with one stereo track that carries the
-- KLV plug-in, on the dummy audio backend. The session's folder is the first argument.
local folder = arg[1]
assert (folder, "usage: create-session.lua FOLDER")

ARDOUR.config ():set_hide_dummy_backend (false)
AudioEngine:set_backend ("None (Dummy)", "", "")

local session = create_session (folder, "klv", 48000)
assert (session, "could not create the session in " .. folder)

local tracks = session:new_audio_track (2, 2, nil, 1, "KLV", ARDOUR.PresentationInfo.max_order,
                                        ARDOUR.TrackMode.Normal, true)
assert (tracks:size () == 1, "could not add the track")

local plugin = ARDOUR.LuaAPI.new_plugin (session, "KLV", ARDOUR.PluginType.VST3, "")
assert (not plugin:isnil (), "Ardour does not find KLV among its VST3 plug-ins (VST3_PATH)")
assert (tracks:front ():add_processor_by_index (plugin, 0, nil, true) == 0, "could not add KLV to the track")

session:save_state ("", false, false, false, false, false)
close_session ()
