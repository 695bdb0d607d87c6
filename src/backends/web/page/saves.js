// Saves that travel: a saved game of the page downloaded as a file, the very
// scrambled bytes dovadez writes on the desktop, and save files chosen or
// dropped on the page brought in under their own names, so a game saved on
// the desktop loads in the page and one saved in the page loads on the desktop.
// The game offers its saves folder as globalThis.grendaraSaves once it has
// mounted it; a page that plays a key script has none, and shows nothing here.

import { downloadFile } from "./download.js";
import { linkHasScript } from "./link.js";

// The game loads no larger save.
const largestSave = 4096;

const bar = document.getElementById("bar");
const canvas = document.getElementById("screen");
const scripted = linkHasScript();

const exporter = document.createElement("select");
exporter.id = "export-save";
exporter.title = "Download a saved game as a file the desktop's game loads";
exporter.setAttribute("aria-label", "Export a save");
// The bar's controls take no keyboard focus: Space and Enter stay the game's.
exporter.tabIndex = -1;
const chooser = document.createElement("input");
chooser.id = "import-save";
chooser.type = "file";
chooser.multiple = true;
chooser.hidden = true;
const importer = document.createElement("button");
importer.id = "import-save-button";
importer.type = "button";
importer.tabIndex = -1;
importer.textContent = "Import a save";
importer.title = "Bring in a save file from the desktop's game (or drop one on the page)";
const note = document.createElement("span");
note.id = "saves-note";
note.setAttribute("role", "status");

const saves = () => globalThis.grendaraSaves;

// The saves there are now, under the menu's own first line.
function listSaves() {
  const names = saves()?.names() ?? [];
  exporter.replaceChildren(new Option("Export a save", ""), ...names.map((n) => new Option(n, n)));
}

function download(name) {
  downloadFile(new Blob([saves().read(name)], { type: "application/octet-stream" }), name);
  note.textContent = `Exported ${name}`;
}

async function importSave(file) {
  const name = file.name;
  if (!saves()) return;
  if (!saves().fits(name)) {
    note.textContent = `Not imported: "${name}" is no name the game's prompt can type`;
    return;
  }
  if (file.size > largestSave) {
    note.textContent = `Not imported: ${name} is larger than ${largestSave} bytes, no save`;
    return;
  }
  if (saves().has(name) && !confirm(`Replace the save ${name} with the file?`)) return;
  try {
    await saves().write(name, new Uint8Array(await file.arrayBuffer()));
    note.textContent = `Imported ${name}: load it at a gun store`;
  } catch (error) {
    note.textContent = `${name} could not be stored: ${error}`;
  }
}

async function importAll(files) {
  for (const file of files) await importSave(file);
  canvas.focus();
}

if (!scripted) {
  bar.prepend(exporter, importer, chooser, note);
  listSaves();
  // Listed anew each time the menu is opened: the game saves as it goes.
  for (const opened of ["focus", "pointerdown", "keydown"])
    exporter.addEventListener(opened, listSaves);
  exporter.addEventListener("change", () => {
    if (exporter.value) download(exporter.value);
    exporter.value = "";
    canvas.focus();
  });
  importer.addEventListener("click", () => chooser.click());
  chooser.addEventListener("change", async () => {
    await importAll(Array.from(chooser.files));
    chooser.value = "";
  });
  const carriesFiles = (event) => event.dataTransfer?.types.includes("Files");
  document.addEventListener("dragover", (event) => {
    if (carriesFiles(event)) event.preventDefault();
  });
  document.addEventListener("drop", (event) => {
    if (!carriesFiles(event)) return;
    event.preventDefault();
    importAll(Array.from(event.dataTransfer.files));
  });
}
