// The layout's shared styles. Every style is a set of flat view properties under
// their own names; an element takes a style by spreading it, later ones winning.
export const percent = value => value + '%';

export const full = { width: '100%', height: '100%' };

export const picker = {
  'arrow-color': '00ffffff',
  'background-color': '00000000',
  'outline-color': '00000000',
  'focused-outline-color': 'ffffffff',
  'button-color': 'ffff0000',
  'popup-color': 'aa000000',
  'highlight-background-color': 'ff232323',
  'no-arrow': true
};

export const pinkPicker = { ...picker, color: 'ffff9898', 'highlight-color': 'ffff9898' };
export const cyanPicker = { ...picker, color: 'ff2eceda', 'highlight-color': 'ff2eceda' };

export const pinkText = { color: 'ffff9898', 'background-color': '00000000' };
export const xyzLabel = { ...pinkText, width: '12%', height: '20%' };

export const knobCell = { position: 'relative', width: '10.5%', 'aspect-ratio': 1 };
export const overlay = { position: 'absolute', width: '100%', height: '100%' };
export const sphericalPositionLabel = { ...overlay, ...pinkText };
export const stack = { position: 'relative', width: '100%', height: '100%' };
export const rotationKnobCell = { width: '10.5%', 'aspect-ratio': 1, 'margin-top': '12.35%' };
export const attenuationSelect = { width: '53%', height: '2.65%', 'margin-left': '-6%' };

// The square of the 2-D pan area, which the about panel takes over.
export const panArea = { 'aspect-ratio': 1, 'margin-top': '6.3%', 'margin-left': '1.5%', width: '95.5%' };
