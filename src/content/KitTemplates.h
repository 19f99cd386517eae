#pragma once
// The kit's interface templates, built in code: the loading overlay "SdkLoading", the icon and
// banner buttons, the banner canvases and the more-games and full-screen canvases with the
// named children the panels look up.

namespace content {

void RegisterKitTemplates();
// Pictures and templates of the kit (what RegisterAllContent adds for it).
void RegisterKitContent();

}  // namespace content
