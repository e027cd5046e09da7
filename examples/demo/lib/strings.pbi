; String helpers
Procedure.s Greeting(name.s)
  ProcedureReturn "Hello, " + name + "!"
EndProcedure

ProcedureDLL.s Reverse(text.s) : ProcedureReturn ReverseString(text) : EndProcedure
