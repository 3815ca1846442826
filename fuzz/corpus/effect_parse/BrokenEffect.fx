technique Broken {
  pass P0 {
