; Maths helpers
IncludeFile "lib/strings.pbi" ; already listed: not followed twice

Procedure.i Square(x.i)
  ProcedureReturn x * x
EndProcedure

  Procedure.d Half(x.d = 1.0)
    ProcedureReturn x / 2
  EndProcedure
