/*
 * Routes the message posted by OnInitDialog to OnRunScript.
 */
#include "ScriptedDialog.h"

BEGIN_MESSAGE_MAP(ScriptedDialog, CDialog)
    ON_MESSAGE(WM_RUN_SCRIPT, &ScriptedDialog::OnRunScript)
END_MESSAGE_MAP()
