// Script-side mirrors of the native views: ids, children and current props,
// so that insertBefore finds indexes and events walk up through ancestors.
var native = require('./native');

function ViewInstance(id, type, props) {
  this.id = id;
  this.type = type;
  this.props = props;
  this.parent = null;
  this.children = [];
}

ViewInstance.prototype.appendChild = function (child) {
  this.detach(child);
  this.children.push(child);
  child.parent = this;
  native.addChild(this.id, child.id);
};

ViewInstance.prototype.insertBefore = function (child, beforeChild) {
  this.detach(child);
  var index = this.children.indexOf(beforeChild);
  if (index < 0)
    throw new Error('Failed to find child instance for insertBefore operation.');

  this.children.splice(index, 0, child);
  child.parent = this;
  native.addChild(this.id, child.id, index);
};

ViewInstance.prototype.removeChild = function (child) {
  if (this.detach(child))
    native.removeChild(this.id, child.id);
};

ViewInstance.prototype.detach = function (child) {
  var index = this.children.indexOf(child);
  if (index < 0)
    return false;

  this.children.splice(index, 1);
  child.parent = null;
  return true;
};

function RawTextInstance(id, text) {
  this.id = id;
  this.text = text;
  this.parent = null;
}

RawTextInstance.prototype.setText = function (text) {
  if (typeof text === 'string' && text !== this.text) {
    this.text = text;
    native.setRawTextValue(this.id, text);
  }
};

module.exports = { ViewInstance: ViewInstance, RawTextInstance: RawTextInstance };
