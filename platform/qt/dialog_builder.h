#pragma once

class QDialog;
class QFont;
class QWidget;

namespace kesto5 {

struct DialogResource;

// The modal dialog of a dialog resource over `owner`: its texts, frames and icon placed
// in the dialog units of the interface font `uiFont` (the about box's in its larger,
// bold "System" font), the icon drawn for `scale` device pixels a pixel, and an "OK"
// that closes it. The caller owns it.
QDialog* buildDialog(const DialogResource& resource, const QFont& uiFont, int scale, QWidget* owner);

}  // namespace kesto5
