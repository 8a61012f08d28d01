-- The demo's game scripts: the real ones arrive with the hot update.
function main()
  print("demo scripts: main started")
end
