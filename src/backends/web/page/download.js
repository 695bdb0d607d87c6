// A file the page gives the player: the screenshot, a save, a recording,
// downloaded under the name the desktop would give it.
export function downloadFile(blob, name) {
  const url = URL.createObjectURL(blob);
  const link = document.createElement("a");
  link.href = url;
  link.download = name;
  link.click();
  setTimeout(() => URL.revokeObjectURL(url), 60000);
}
