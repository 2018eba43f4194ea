// platform/backends/web: the WebGL canvas with its touches, local storage for the preference
// store, the browser's languages and the page's visibility, and the page's text entry over the
// game's text fields. The backend's public headers.
#pragma once

#include "platform/backends/web/browser_services.h"
#include "platform/backends/web/text_entry.h"
#include "platform/backends/web/web_canvas.h"
