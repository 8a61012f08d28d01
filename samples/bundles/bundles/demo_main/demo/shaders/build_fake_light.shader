{
 "kind": "Shader",
 "name": "Hidden/Parrow/BuildFakeLight",
 "properties": ["_FakeLightsData", "_DstTex_PixelAndTileSize", "_TileSize", "_LightTilesVector4"]
}
