-- A game whose own tests fail in each of the ways `orn test` reports.
function Main() end
