-- Application control through the facade.
cases = {}

function cases.RestartQuietly() LuaHelper.ReStartGame(false) end
function cases.RestartForced() LuaHelper.ReStartGame(true) end

function cases.RegisterUpdates()
  LuaHelper.RegisterLuaUpdate(function(dt, unscaled)
    Record(string.format("update %.3f %.3f", dt, unscaled))
  end)
  LuaHelper.RegisterLuaLateUpdate(function() Record("late update") end)
end

function cases.KillFromInsideTheState()
  LuaHelper.RegisterFunc(LuaEventDefine.APPLICATION_QUIT, function() Record("quit event") end)
  LuaHelper.KillApplication()
  LuaHelper.KillApplication()
  Record("returned to Lua")
end

function cases.StopOneTaskThenAll()
  LuaHelper.TaskManager_StopTask(FIRST_TASK)
  LuaHelper.TaskManager_StopTask(9999)
end
function cases.CleanTasks() LuaHelper.TaskManager_Clean() end

function cases.HideTransition() LuaHelper.ShowLaunchTransitionView(false) end

function cases.LoadEmptyScene()
  LuaHelper.LoadEmptyScene(function(result, param)
    Record("loaded " .. tostring(result) .. " " .. tostring(param))
  end)
  LuaHelper.LoadEmptyScene(nil)
end

function cases.StaticState()
  assert(LuaHelper.chat_test == 0)
  LuaHelper.chat_test = 1234567890123
  assert(LuaHelper.chat_test == 1234567890123)
  Record(LuaHelper.LuaSnapshotPath)
end

function cases.UploadSnapshot() LuaHelper.UploadLuaSnapshot(2, SNAPSHOT_FILE, "", "") end

function cases.Collections()
  LuaHelper.Collectgarbage()
  LuaHelper.UnloadUnusedAssets()
  LuaHelper.FullCollectgarbage()
end
