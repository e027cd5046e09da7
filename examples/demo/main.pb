; Demo project for Quorvane: a main file with two include files.
IncludeFile "lib/strings.pbi"
IncludeFile "lib/maths.pbi"

Procedure Main()
  Debug Greeting("World")
  Debug Str(Square(7))
EndProcedure

Procedure.s Title(text.s) ; used by the window code
  ProcedureReturn UCase(text)
EndProcedure

Main()
