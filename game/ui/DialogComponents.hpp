#pragma once
// The component types of the game's dialogs and interface pieces, made known to object templates.

namespace brevo {

void RegisterDialogComponents();

}  // namespace brevo
