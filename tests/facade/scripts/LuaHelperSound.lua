-- Sound through the facade: every entry reaches the sound module.
cases = {}

function cases.ChannelSwitchesAndVolumes()
  LuaHelper.MusicMute = true
  LuaHelper.SoundMute = false
  LuaHelper.VoiceMute = true
  LuaHelper.MusicVolume = 0.25
  LuaHelper.SoundVolume = 0.5
  LuaHelper.VoiceVolume = 0.75
  assert(LuaHelper.MusicMute == true and LuaHelper.SoundMute == false and LuaHelper.VoiceMute == true)
  assert(LuaHelper.MusicVolume == 0.25 and LuaHelper.SoundVolume == 0.5 and LuaHelper.VoiceVolume == 0.75)
end

function cases.PlaysAndStops()
  LuaHelper.PlaySound("ui_click")
  LuaHelper.StopSound("bgm_main")
  LuaHelper.StopAllSound()
  Record("id " .. LuaHelper.PlaySoundInPosition({x = 1, y = 2, z = 3}, "boom"))
  Record("id " .. LuaHelper.PlaySoundInPositionEx(4, 5, 6, "bang"))
  local speaker = engine.GameObject.New("speaker")
  Record("id " .. LuaHelper.PlaySoundInGameObject(speaker, "hum"))
  LuaHelper.StopSoundById(7)
end

function cases.MixerQueriesAndControls()
  Record("peak " .. LuaHelper.GetPeakLevel("Master", 1))
  Record("hold " .. LuaHelper.GetPeakHoldLevel("Music", 0))
  LuaHelper.SetInteractiveSoundControl("Ambience", "Wind", 0.5)
  LuaHelper.SetAmbiDistance(12)
  Record("preview " .. tostring(LuaHelper.InGamePreview()))
end

function cases.AKnownCuePlays()
  assert(LuaHelper.PlaySoundInPosition({x = 0, y = 0, z = 0}, "unknown") == 0)
  local id = LuaHelper.PlaySoundInPositionEx(1, 2, 3, "ui_click")
  Record("id " .. id)
  LuaHelper.StopSoundById(id)
  assert(LuaHelper.GetPeakLevel("Master", -1) == 0)
  assert(LuaHelper.InGamePreview() == false)
end

function cases.ListenToCueEvents()
  LuaHelper.RegisterFunc(21, function(tag, pos) Record(tag .. " " .. tostring(pos)) end)
end

function cases.ASoundItemFromLua()
  local go = engine.GameObject.New("flyer")
  local item = go:AddComponent(Lumora.GameFramework.SoundItem)
  item.use3D = false
  item:Play("ui_click")
  item:Play({"ui_click", "ui_click"})
  Record("3d " .. tostring(item.use3D) .. ", cues " .. #item.CueNames)
  item:Stop()
end

function cases.TheMovieClassGoesByBothNames()
  assert(Lumora.GameFramework.CacheMovie ~= nil)
  assert(Lumora.GameFramework.CacheMovie == Lumora.GameFramework.CacheManaMovie)
  assert(Lumora.GameFramework.CustomVideoPlayer.VideoUnderGameView == true)
end
